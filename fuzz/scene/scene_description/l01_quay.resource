<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l01_quay" type="scene_resource">
		<geometry name="background" model="l01_quay_back" ignore="true" local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="rope" model="l01_rope" tooltip="true" local="1 0 0 0 1 0 0 0 1 620 120 0"/>
		<geometry name="crate" model="l01_crate_box" tooltip="true" local="1 0 0 0 1 0 0 0 1 300 90 10"/>
		<geometry name="to_lighthouse" model="l01_sign" tooltip="true" local="1 0 0 0 1 0 0 0 1 860 220 10"/>
	</resource>
	<resource name="l01_crate" type="scene_resource">
		<geometry name="inside" model="l01_crate_back" background="true" ignore="true" local="1 0 0 0 1 0 0 0 1 192 144 -20"/>
		<geometry name="key" model="l01_key" tooltip="true" local="1 0 0 0 1 0 0 0 1 460 330 -30"/>
		<object name="border" ignore="true">
			<button name="close" model="button" local="1 0 0 0 1 0 0 0 1 800 580 -30"/>
		</object>
	</resource>
</resources>
