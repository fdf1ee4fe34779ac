<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l05_mg_boots" type="scene_resource">
		<geometry name="background" model="mg_boots_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
		<geometry name="boot1" model="mg_boot_a" boot="a" motion="fade" local="1 0 0 0 1 0 0 0 1 175 300 -6">
			<add_motion name="hide" first="2" last="3" length="0.4"/>
			<geometry name="glow" model="mg_boot_glow" visible="false" local="1 0 0 0 1 0 0 0 1 -10 -10 1"/>
		</geometry>
		<geometry name="boot2" model="mg_boot_b" boot="b" motion="fade" local="1 0 0 0 1 0 0 0 1 275 300 -6">
			<add_motion name="hide" first="2" last="3" length="0.4"/>
			<geometry name="glow" model="mg_boot_glow" visible="false" local="1 0 0 0 1 0 0 0 1 -10 -10 1"/>
		</geometry>
		<geometry name="boot3" model="mg_boot_c" boot="c" motion="fade" local="1 0 0 0 1 0 0 0 1 375 300 -6">
			<add_motion name="hide" first="2" last="3" length="0.4"/>
			<geometry name="glow" model="mg_boot_glow" visible="false" local="1 0 0 0 1 0 0 0 1 -10 -10 1"/>
		</geometry>
		<geometry name="boot4" model="mg_boot_a" boot="a" motion="fade" local="1 0 0 0 1 0 0 0 1 475 300 -6">
			<add_motion name="hide" first="2" last="3" length="0.4"/>
			<geometry name="glow" model="mg_boot_glow" visible="false" local="1 0 0 0 1 0 0 0 1 -10 -10 1"/>
		</geometry>
		<geometry name="boot5" model="mg_boot_d" boot="d" motion="fade" local="1 0 0 0 1 0 0 0 1 575 300 -6">
			<add_motion name="hide" first="2" last="3" length="0.4"/>
			<geometry name="glow" model="mg_boot_glow" visible="false" local="1 0 0 0 1 0 0 0 1 -10 -10 1"/>
		</geometry>
		<geometry name="boot6" model="mg_boot_c" boot="c" motion="fade" local="1 0 0 0 1 0 0 0 1 675 300 -6">
			<add_motion name="hide" first="2" last="3" length="0.4"/>
			<geometry name="glow" model="mg_boot_glow" visible="false" local="1 0 0 0 1 0 0 0 1 -10 -10 1"/>
		</geometry>
		<geometry name="boot7" model="mg_boot_b" boot="b" motion="fade" local="1 0 0 0 1 0 0 0 1 775 300 -6">
			<add_motion name="hide" first="2" last="3" length="0.4"/>
			<geometry name="glow" model="mg_boot_glow" visible="false" local="1 0 0 0 1 0 0 0 1 -10 -10 1"/>
		</geometry>
		<geometry name="border" model="mg_frame" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
		</geometry>
	</resource>
</resources>
