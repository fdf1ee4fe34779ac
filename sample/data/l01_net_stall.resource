<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<!-- The net-mender's stall: ten things hidden among the nets, jars, ropes and baskets. The first five are
	     searched by their pictures, the other five by name; the glass float shows faintly through its net. -->
	<resource name="l01_net_stall" type="scene_resource">
		<geometry name="background" model="ns_back" ignore="true" local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="anchor" model="ns_anchor" ispy="true" local="1 0 0 0 1 0 0 0 1 150 146 0"/>
		<geometry name="lantern" model="ns_lantern" ispy="true" local="1 0 0 0 1 0 0 0 1 592 518 0"/>
		<geometry name="bottle" model="ns_bottle" ispy="true" local="1 0 0 0 1 0 0 0 1 300 348 0"/>
		<geometry name="starfish" model="ns_starfish" ispy="true" local="1 0 0 0 1 0 0 0 1 820 160 0"/>
		<geometry name="fish" model="ns_fish" ispy="true" local="1 0 0 0 1 0 0 0 1 610 250 0"/>
		<geometry name="shell_1" model="ns_shell" ispy="true" local="1 0 0 0 1 0 0 0 1 700 348 0"/>
		<geometry name="shell_2" model="ns_shell" ispy="true" local="1 0 0 0 1 0 0 0 1 440 140 0"/>
		<geometry name="fish_hook" model="ns_fish_hook" ispy="true" local="1 0 0 0 1 0 0 0 1 880 560 0"/>
		<geometry name="compass" model="ns_compass" ispy="true" local="1 0 0 0 1 0 0 0 1 236 518 0"/>
		<geometry name="glass_float" model="ns_glass_float" ispy="true" color="0.5 1 1 1" local="1 0 0 0 1 0 0 0 1 760 610 0"/>
		<geometry name="to_quay" model="l01_sign" tooltip="true" local="1 0 0 0 1 0 0 0 1 24 600 10"/>
	</resource>
	<!-- The picture list of the stall, on a find page of the game panel: a card with a well for each picture. -->
	<resource name="l01_net_stall_pic" type="scene_resource">
		<geometry name="back" model="ispy_page"/>
		<geometry name="anchor" model="ns_anchor" ispy="true" local="1 0 0 0 1 0 0 0 1 22 18 -1"/>
		<geometry name="lantern" model="ns_lantern" ispy="true" local="1 0 0 0 1 0 0 0 1 106 18 -1"/>
		<geometry name="bottle" model="ns_bottle" ispy="true" local="1 0 0 0 1 0 0 0 1 190 18 -1"/>
		<geometry name="starfish" model="ns_starfish" ispy="true" local="1 0 0 0 1 0 0 0 1 274 18 -1"/>
		<geometry name="fish" model="ns_fish" ispy="true" local="1 0 0 0 1 0 0 0 1 358 18 -1"/>
	</resource>
</resources>
