<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l07_1_mg_worms" type="scene_resource">
		<geometry name="background" model="mg_worms_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
		<object name="parent_main">
			<geometry name="col1" model="mg_worms_zone" local="1 0 0 0 1 0 0 0 1 220 330 -2"/>
			<geometry name="col2" model="mg_worms_zone" local="1 0 0 0 1 0 0 0 1 420 330 -2"/>
			<geometry name="col3" model="mg_worms_zone" local="1 0 0 0 1 0 0 0 1 620 330 -2"/>
			<geometry name="flash1" model="mg_worms_flash" motion="mg_worms_flash" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 220 330 -3">
				<add_motion name="flash" first="0" last="3" length="3" loop="true"/>
			</geometry>
			<geometry name="flash2" model="mg_worms_flash" motion="mg_worms_flash" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 420 330 -3">
				<add_motion name="flash" first="0" last="3" length="3" loop="true"/>
			</geometry>
			<geometry name="flash3" model="mg_worms_flash" motion="mg_worms_flash" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 620 330 -3">
				<add_motion name="flash" first="0" last="3" length="3" loop="true"/>
			</geometry>
			<geometry name="spider_root" model="mg_worms_carrier" motion="mg_worms_root" local="1 0 0 0 1 0 0 0 1 220 620 -4">
				<add_motion name="root" first="0" last="1" length="6"/>
				<geometry name="spider" model="mg_worms_body" motion="mg_worms_spider" local="1 0 0 0 1 0 0 0 1 0 -80 -1">
					<add_motion name="spider_down" first="0" last="1" length="1.2"/>
					<add_motion name="spider_up" first="1" last="2" length="1.5"/>
					<add_motion name="hunt1" first="1" last="1" length="0.4"/>
					<add_motion name="hunt2" first="1" last="1" length="0.4"/>
					<geometry name="spider_hunt" model="mg_worms_hunt" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
					<geometry name="spider_flash" model="mg_worms_shocked" motion="pulse" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1">
						<add_motion name="spider_flash" first="0" last="1" length="0.6"/>
					</geometry>
				</geometry>
			</geometry>
		</object>
		<geometry name="worm1" model="mg_worms_worm" local="1 0 0 0 1 0 0 0 1 300 160 -4"/>
		<geometry name="worm2" model="mg_worms_worm" local="1 0 0 0 1 0 0 0 1 500 160 -4"/>
		<geometry name="worm3" model="mg_worms_worm" local="1 0 0 0 1 0 0 0 1 700 160 -4"/>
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
